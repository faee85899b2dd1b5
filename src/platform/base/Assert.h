#pragma once

// PLONKARO_ASSERT(condition) checks an invariant of the program: something
// that only a fault in the program itself can break (a navigator pop with
// nothing to pop, a clock running backwards, a batch ended twice). It is on
// in every build that is tested, the browser's included, and off only
// where NDEBUG is defined (the native Release builds that ./benchmark and
// ./package make); then the condition is not evaluated.
//
// A failed check calls the assert hook with the condition's text and where
// it stands, then aborts. The default hook writes one line to standard
// error; a platform whose standard error nobody reads (the browser page,
// src/web/WebMain.cpp) sets its own to report the fault where it is seen, and a test may set one
// that throws to watch a check fail without ending the test program.

namespace plonkaro {

using AssertHook = void (*)(const char* condition, const char* file, int line);

// Sets what a failed check reports; nullptr restores the default. Returns
// the hook that was set before.
AssertHook setAssertHook(AssertHook hook);

// Reports a failed check through the hook, then aborts (unless the hook
// throws).
[[noreturn]] void assertFailed(const char* condition, const char* file, int line);

} // namespace plonkaro

#if defined(NDEBUG)
#define PLONKARO_ASSERT(condition) static_cast<void>(sizeof(!(condition)))
#else
#define PLONKARO_ASSERT(condition) \
    ((condition) ? static_cast<void>(0) : ::plonkaro::assertFailed(#condition, __FILE__, __LINE__))
#endif
