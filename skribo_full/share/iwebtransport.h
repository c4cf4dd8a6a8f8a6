#pragma once

#include <string>
#include <vector>

/// A named text field of a form request.
struct CFormField
{
    std::string name;
    std::string value;
};

/// A file sent with a form request under a field name.
struct CFormFile
{
    std::string field;
    std::string path;
};

/// Carries the sharing service's form requests. Upload workers call it on their own threads,
/// several at a time: an implementation must be safe for that.
class IWebTransport
{
public:
    virtual ~IWebTransport() = default;
    /// Sends the fields, in their order, and the files to the address; answers the reply
    /// text, empty when nothing came back.
    virtual std::string PostForm(const std::string& address, const std::vector<CFormField>& fields,
                                 const std::vector<CFormFile>& files) = 0;
};

/// The built-in transport: the game has no network code, so it sends nothing and answers "".
class CNoWebTransport : public IWebTransport
{
public:
    std::string PostForm(const std::string& /*address*/, const std::vector<CFormField>& /*fields*/,
                         const std::vector<CFormFile>& /*files*/) override
    {
        return std::string();
    }
};
