/*
 * Holds the request side of level sharing: the server addresses from the settings file, a state
 * shared with the upload workers, and the list of worker threads. StartUploadThread gives each
 * worker a heap job with the state, the transport and the worker's own finished flag. The main
 * thread takes results through PollResult and PollUploadResult. JoinFinishedWorkers reaps the
 * threads that have ended; both StartUploadThread and JoinWorkers call it. The destructor waits up
 * to JoinTimeoutMilliseconds for the workers before giving up on them.
 */
#include "skribo_full/share/cwebapi.h"

#include "skribo_full/share/sharingsettings.h"
#include "skribo_full/share/uploadworker.h"
#include "tulk/platform/platformclock.h"
#include "tulk/util/clogger.h"
#include "tulk/util/stringscrambler.h"
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmlserializer.h"

#include <algorithm>

namespace
{
// The sleep between checks while JoinWorkers waits; a 3000 ms wait makes about 600 checks.
constexpr uint32_t JoinPollMilliseconds = 5;

// Takes the text of the first child with the given name only; with no such child the text stays
// empty.
std::string ReadAddress(const tulk::CXmlNode& root, const std::string& name, bool scrambled)
{
    std::string text;
    for (const tulk::CXmlNode* child = root.GetFirstChild(); child; child = child->GetNextSibling())
    {
        if (child->GetName() == name)
        {
            tulk::GetXmlValue(child, text);
            break;
        }
    }
    return scrambled ? tulk::UnscrambleString(text, GetSharingSettings().serverKey) : text;
}
} // namespace

CServerSettings LoadServerSettingsFile(const std::string& fileName)
{
    CServerSettings settings;
    const tulk::CXmlNodePtr root = tulk::ReadXmlFile(fileName);
    if (!root)
        return settings;
    // Without a crypted attribute the addresses are taken as scrambled.
    bool scrambled = true;
    if (const tulk::CTypedValue* crypted = root->GetAttribute("crypted"))
        scrambled = crypted->Get<bool>();
    settings.serverAddress = ReadAddress(*root, "ServerAddress", scrambled);
    settings.updateServer = ReadAddress(*root, "UpdateServer", scrambled);
    return settings;
}

CWebApi::CWebApi()
    : myShared(std::make_shared<CWebApiSharedState>()), myTransport(std::make_shared<CNoWebTransport>())
{
    const CServerSettings settings = LoadServerSettingsFile(ServerSettingsFile);
    myUpdateServer = settings.updateServer;
    myServerAddress = settings.serverAddress;
    // The shared copy of the address is set only when the lock is taken; otherwise the shared
    // state keeps its own value.
    const CSharedStateLock lock(*myShared);
    if (lock.IsLocked())
        myShared->serverAddress = myServerAddress;
}

CWebApi::~CWebApi()
{
    JoinWorkers(JoinTimeoutMilliseconds);
}

void CWebApi::SetTransport(std::shared_ptr<IWebTransport> transport)
{
    // A null transport falls back to the built-in one, so no job is given a null transport; only
    // jobs started after this call take the new one.
    myTransport = transport ? std::move(transport) : std::make_shared<CNoWebTransport>();
}

bool CWebApi::StartUploadThread(const std::string& levelFile, const std::string& levelName,
                                const std::string& description, const std::string& tags)
{
    // Reaping ended threads first keeps myWorkers from growing by one entry with every upload.
    JoinFinishedWorkers();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    // The job goes to the thread through a raw pointer. Once the thread has started, this function
    // no longer deletes it; only a failed start does.
    auto* job = new CUploadJob{levelFile, levelName, description, tags, myShared, myTransport, finished};
    SDL_Thread* thread = SDL_CreateThread(UploadThreadMain, job);
    if (!thread)
    {
        delete job;
        tulk::LogLine(tulk::LogError, std::string("[ERROR] level upload: no thread: ") + SDL_GetError());
        return false;
    }
    myWorkers.push_back({thread, finished});
    return true;
}

void CWebApi::RequestLogin()
{
    WebResult result;
    // The answer goes straight into the shared login slot, so the next PollResult takes it like
    // any finished exchange.
    result.message = "Sorry, level sharing is not available: the game cannot log in.";
    PostResult(result);
}

// The scope operator reaches the free PostResult, which this member's own name would otherwise
// hide.
void CWebApi::PostResult(const WebResult& result)
{
    ::PostResult(*myShared, myShared->login, result);
}

bool CWebApi::PollResult()
{
    return TakeResult(*myShared, myShared->login, myResult);
}

bool CWebApi::PollUploadResult()
{
    return TakeResult(*myShared, myShared->upload, myUploadResult);
}

void CWebApi::JoinFinishedWorkers()
{
    // partition moves the workers still running to the front and the ended ones behind them; each
    // ended one is joined, then erased.
    const auto running = std::partition(myWorkers.begin(), myWorkers.end(),
                                        [](const CWorker& worker) { return !worker.finished->load(); });
    for (auto worker = running; worker != myWorkers.end(); ++worker)
        SDL_WaitThread(worker->thread, nullptr);
    myWorkers.erase(running, myWorkers.end());
}

bool CWebApi::JoinWorkers(uint32_t timeoutMilliseconds)
{
    const uint32_t start = tulk::GetTickCount();
    JoinFinishedWorkers();
    while (!myWorkers.empty() && tulk::GetTickCount() - start < timeoutMilliseconds)
    {
        tulk::Sleep(JoinPollMilliseconds);
        JoinFinishedWorkers();
    }
    // Lines the workers logged reach the log's listeners before the outcome is reported.
    tulk::GetLogger().DeliverWaitingLines();
    if (myWorkers.empty())
        return true;
    tulk::LogLine(tulk::LogError, "[ERROR] level upload: " + std::to_string(myWorkers.size()) +
                                      " upload(s) still running are left behind");
    // Each job holds the shared state and the transport, so a worker left behind stays safe.
    myWorkers.clear();
    return false;
}
