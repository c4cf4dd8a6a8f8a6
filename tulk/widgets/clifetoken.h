#pragma once

#include <memory>

namespace tulk
{
/// Tells code that calls out to handlers (signals, listeners) whether the object it works
/// for was destroyed by one of them, so it can stop before touching that object again.
class CLifeToken
{
public:
    /// A weak view of the token; it stays valid after its owner is gone.
    class CWatch
    {
    public:
        /// Watches nothing: never alive.
        CWatch() = default;
        bool IsAlive() const { return !myToken.expired(); }

    private:
        friend class CLifeToken;
        explicit CWatch(std::weak_ptr<const char> token) : myToken(std::move(token)) {}

        std::weak_ptr<const char> myToken;
    };

    CLifeToken() = default;
    CLifeToken(const CLifeToken&) = delete;
    CLifeToken& operator=(const CLifeToken&) = delete;

    CWatch Watch() const { return CWatch(myToken); }

private:
    std::shared_ptr<const char> myToken = std::make_shared<const char>('\0');
};
} // namespace tulk
