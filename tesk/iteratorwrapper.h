#pragma once

namespace tesk
{
/// A position in one of the generator's lists (an element of the point list or the cell list),
/// or nothing. Elements never move while they are in their list, so the position is the
/// element's address; a null wrapper dereferences to a null pointer.
template <typename T> class IteratorWrapper
{
public:
    IteratorWrapper() = default;
    explicit IteratorWrapper(T* element) : mpElement(element) {}

    bool IsNull() const { return mpElement == nullptr; }
    void SetNull() { mpElement = nullptr; }

    T* operator*() const { return mpElement; }

    bool operator==(const IteratorWrapper& other) const { return mpElement == other.mpElement; }
    bool operator!=(const IteratorWrapper& other) const { return mpElement != other.mpElement; }

private:
    T* mpElement = nullptr;
};
} // namespace tesk
