#pragma once

#include "skribo_full/share/iwebtransport.h"
#include "tests/support/temporaryfolder.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

/// A transport that records every request (with the bytes of its files as they were when
/// sent) and answers the first upload request with a set reply. It can hold requests until
/// released, to keep workers running.
class CRecordingTransport : public IWebTransport
{
public:
    struct CRequest
    {
        std::string address;
        std::vector<CFormField> fields;
        std::vector<CFormFile> files;
        std::vector<std::string> fileBytes;
    };

    explicit CRecordingTransport(std::string firstReply = std::string()) : myFirstReply(std::move(firstReply))
    {
    }

    std::string PostForm(const std::string& address, const std::vector<CFormField>& fields,
                         const std::vector<CFormFile>& files) override
    {
        std::unique_lock<std::mutex> lock(myMutex);
        CRequest request{address, fields, files, {}};
        for (const CFormFile& file : files)
            request.fileBytes.push_back(tulk::CTemporaryFolder::Read(file.path));
        myRequests.push_back(request);
        myChanged.notify_all();
        myChanged.wait(lock, [this] { return !myHolding; });
        return files.empty() ? myFirstReply : "ignored";
    }

    std::vector<CRequest> GetRequests() const
    {
        std::lock_guard<std::mutex> lock(myMutex);
        return myRequests;
    }
    void Hold()
    {
        std::lock_guard<std::mutex> lock(myMutex);
        myHolding = true;
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(myMutex);
        myHolding = false;
        myChanged.notify_all();
    }
    /// Waits until that many requests have arrived.
    void WaitForRequests(size_t count)
    {
        std::unique_lock<std::mutex> lock(myMutex);
        myChanged.wait(lock, [this, count] { return myRequests.size() >= count; });
    }

private:
    mutable std::mutex myMutex;
    std::condition_variable myChanged;
    std::vector<CRequest> myRequests;
    std::string myFirstReply;
    bool myHolding = false;
};
