#pragma once

// Every key of the persistent store. No other code spells a key.
namespace plonkaro::keys {

inline constexpr const char* kSound = "sound";           // "an" or "aus"
inline constexpr const char* kSolvedAnimals = "animals"; // solved lists, one per category
inline constexpr const char* kSolvedSport = "sport";
inline constexpr const char* kSolvedFood = "nahrung";
inline constexpr const char* kSolvedCities = "staedte";
inline constexpr const char* kTotalPoints = "allePunkte";   // points of all categories
inline constexpr const char* kPointsAnimals = "punkteLvl1"; // points per category
inline constexpr const char* kPointsSport = "punkteLvl2";
inline constexpr const char* kPointsFood = "punkteLvl3";
inline constexpr const char* kPointsCities = "punkteLvl4";
inline constexpr const char* kRecordTime = "Points";              // the shortest solve time, in seconds
inline constexpr const char* kRecordPoints = "punkteFuerLevel35"; // best points of a record solve
inline constexpr const char* kResultButtonsShown = "Lvl35";       // 1 once result buttons appeared
inline constexpr const char* kSolvedCount = "winner";             // statistics counters
inline constexpr const char* kFastCount = "fastest";
inline constexpr const char* kSlowCount = "slowest";
inline constexpr const char* kPressCount = "toucher";
inline constexpr const char* kActive = "active"; // "yes", written by the menu

// The values of "sound".
inline constexpr const char* kSoundOn = "an";
inline constexpr const char* kSoundOff = "aus";

} // namespace plonkaro::keys
