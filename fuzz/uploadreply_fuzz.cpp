// The sharing service's reply to the first upload request, as the upload worker reads it.
#include "fuzz/fuzzsupport.h"

#include "skribo_full/share/uploadworker.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const UploadReply reply = ParseUploadReply(std::string(reinterpret_cast<const char*>(data), size));
    // What the worker does with the identity next: a web address check on the session's text.
    IsServerAddressUsable(reply.uploadSession);
    return 0;
}
