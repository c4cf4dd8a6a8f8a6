#include "tulk/platform/cwaveplayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace tulk
{
namespace
{
// The game's sounds are 22050 Hz, and SDL 1.2 converts rates cleanly only by factors of two:
// the device runs at that rate, in stereo, and every file is converted to it when read.
constexpr int DeviceFrequency = 22050;
constexpr Uint16 DeviceFormat = AUDIO_S16SYS;
constexpr Uint8 DeviceChannels = 2;
// About 46 ms at 22050 Hz: a Stop is heard at once, and a slow frame does not starve the device.
constexpr Uint16 DeviceBufferFrames = 1024;

/// Holds SDL's audio lock, under which the callback runs, for the guard's lifetime.
class CAudioLock
{
public:
    CAudioLock() { SDL_LockAudio(); }
    ~CAudioLock() { SDL_UnlockAudio(); }
    CAudioLock(const CAudioLock&) = delete;
    CAudioLock& operator=(const CAudioLock&) = delete;
};

using WavBuffer = std::unique_ptr<Uint8, void (*)(Uint8*)>;
} // namespace

bool MixSound(const std::vector<int16_t>& sound, size_t& position, bool loop, int volume, int16_t* output,
              size_t count)
{
    bool playing = !sound.empty();
    for (size_t i = 0; i < count; ++i)
    {
        if (playing && position >= sound.size())
        {
            playing = loop;
            position = 0; // a loop goes straight on from its first sample: no gap, no click
        }
        output[i] = playing ? static_cast<int16_t>(sound[position++] * volume / MixVolumeMax) : 0;
    }
    return playing;
}

CWavePlayer::~CWavePlayer()
{
    if (myDeviceOpen)
        SDL_CloseAudio(); // also shuts SDL's audio subsystem down
}

bool CWavePlayer::Play(const std::string& fileName, bool loop)
{
    std::vector<int16_t> samples;
    if (!OpenDevice() || !LoadSamples(fileName, samples))
        return false;
    CAudioLock lock;
    mySamples.swap(samples);
    myPosition = 0;
    myLoop = loop;
    myPlaying = true;
    return true;
}

void CWavePlayer::Stop()
{
    std::vector<int16_t> released;
    {
        CAudioLock lock;
        myPlaying = false;
        myPosition = 0;
        mySamples.swap(released);
    }
}

bool CWavePlayer::IsPlaying() const
{
    if (!myDeviceOpen || SDL_GetAudioStatus() != SDL_AUDIO_PLAYING)
        return false;
    CAudioLock lock;
    return myPlaying;
}

void CWavePlayer::SetVolume(float volume)
{
    // Written this way round so that a NaN also silences.
    myVolume = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
    CAudioLock lock;
    myMixVolume = static_cast<int>(std::lround(myVolume * MixVolumeMax));
}

bool CWavePlayer::OpenDevice()
{
    // Someone may have shut SDL down (SDL_Quit) since: then the device is gone.
    if (myDeviceOpen && SDL_WasInit(SDL_INIT_AUDIO) && SDL_GetAudioStatus() != SDL_AUDIO_STOPPED)
        return true;
    myDeviceOpen = false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0)
    {
        myLastError = std::string("no audio device: ") + SDL_GetError();
        return false;
    }
    SDL_AudioSpec desired{};
    desired.freq = DeviceFrequency;
    desired.format = DeviceFormat;
    desired.channels = DeviceChannels;
    desired.samples = DeviceBufferFrames;
    desired.callback = &CWavePlayer::FillBuffer;
    desired.userdata = this;
    // Without an "obtained" record SDL converts to whatever the hardware takes, so the
    // callback always gets the format above.
    if (SDL_OpenAudio(&desired, nullptr) < 0)
    {
        myLastError = std::string("no audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    myDeviceOpen = true;
    SDL_PauseAudio(0);
    return true;
}

bool CWavePlayer::LoadSamples(const std::string& fileName, std::vector<int16_t>& samples)
{
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(fileName.c_str(), &spec, &data, &length))
    {
        myLastError = SDL_GetError();
        return false;
    }
    const WavBuffer wav(data, &SDL_FreeWAV);
    SDL_AudioCVT conversion{};
    if (SDL_BuildAudioCVT(&conversion, spec.format, spec.channels, spec.freq, DeviceFormat, DeviceChannels,
                          DeviceFrequency) < 0)
    {
        myLastError = std::string("unsupported sample format: ") + SDL_GetError();
        return false;
    }
    std::vector<Uint8> work(size_t(length) * size_t(std::max(conversion.len_mult, 1)));
    std::memcpy(work.data(), data, length);
    conversion.buf = work.data();
    conversion.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&conversion) < 0)
    {
        myLastError = std::string("conversion failed: ") + SDL_GetError();
        return false;
    }
    // Whole frames only, so a loop never swaps the channels.
    const size_t frames = size_t(conversion.len_cvt) / (sizeof(int16_t) * DeviceChannels);
    samples.resize(frames * DeviceChannels);
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(int16_t));
    if (samples.empty())
    {
        myLastError = "the file holds no sound";
        return false;
    }
    return true;
}

void CWavePlayer::FillBuffer(void* userData, Uint8* stream, int length)
{
    CWavePlayer& player = *static_cast<CWavePlayer*>(userData);
    // SDL's buffer holds whole samples of the device's 16-bit format.
    int16_t* output = reinterpret_cast<int16_t*>(stream);
    const size_t count = size_t(length) / sizeof(int16_t);
    if (!player.myPlaying)
    {
        std::fill(output, output + count, int16_t(0));
        return;
    }
    player.myPlaying =
        MixSound(player.mySamples, player.myPosition, player.myLoop, player.myMixVolume, output, count);
}

} // namespace tulk
