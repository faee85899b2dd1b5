#pragma once

namespace plonkaro {

class AdService;
class Audio;
class Navigator;
class PictureLibrary;
class Random;
class Scheduler;
class SoundLibrary;
class Stage;
class Store;
class System;
class TextEngine;
class TileFaces;

// Everything a view may use of the program around it. The application owns
// all of it; a view keeps the reference for its lifetime.
struct ViewContext {
    Stage& stage;
    Scheduler& scheduler;
    Navigator& navigator;
    Store& store;
    Audio& audio;
    System& system;
    AdService& ads;
    Random& random;
    const TextEngine& text;
    const PictureLibrary& pictures;
    const SoundLibrary& sounds;
    TileFaces& tileFaces;
};

} // namespace plonkaro
