#pragma once

#include <array>
#include <cstdint>

/// The play statistics of one run of the program: five 32-bit words, all 0 at start and not
/// stored anywhere. The first counts the milliseconds of play: the running game adds to it,
/// the time-played pop-up shows it and a new game from the main menu starts it again at 0.
struct CPlayStatistics
{
    static constexpr int PlayTimeWord = 0;

    /// Every word back to 0.
    void Reset() { myWords.fill(0); }
    uint32_t GetPlayTimeMs() const { return myWords[PlayTimeWord]; }
    /// Wraps around past about 49 days of play, as a 32-bit millisecond count does.
    void AddPlayTimeMs(uint32_t milliseconds) { myWords[PlayTimeWord] += milliseconds; }

    std::array<uint32_t, 5> myWords{};
};

/// The one record of the program, made zeroed on first use.
CPlayStatistics& GetSharedRecord20();
