#pragma once
// A typed view of a selection list: the designer keeps its selection (and its objects) in an
// untyped TList of TObject pointers; the view walks the items of one class in their order, so
// that the code that reads a selection says what it looks for instead of casting each item.

#include <cstddef>
#include <iterator>

#include "platform/classes/List.h"
#include "platform/classes/Object.h"

template <class T>
class TfrxSelectionOf {
public:
    explicit TfrxSelectionOf(const TList* list) : FList(list) {}

    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T**;
        using reference = T*;

        iterator(const TList* list, int index) : FList(list), FIndex(index) { Skip(); }
        T* operator*() const { return At(FIndex); }
        iterator& operator++() {
            ++FIndex;
            Skip();
            return *this;
        }
        bool operator==(const iterator& other) const { return FIndex == other.FIndex; }
        bool operator!=(const iterator& other) const { return FIndex != other.FIndex; }

    private:
        T* At(int i) const { return dynamic_cast<T*>(static_cast<TObject*>(FList->Items(i))); }
        void Skip() {
            while (FList && FIndex < FList->Count() && !At(FIndex)) ++FIndex;
        }
        const TList* FList;
        int FIndex;
    };

    iterator begin() const { return iterator(FList, 0); }
    iterator end() const { return iterator(FList, FList ? FList->Count() : 0); }
    // The first item of the class, nil when none.
    T* First() const {
        const iterator it = begin();
        return it != end() ? *it : nullptr;
    }
    // The list's first item when it is of the class, else nil (the anchor of a command).
    T* Head() const {
        return FList && FList->Count() > 0 ? dynamic_cast<T*>(static_cast<TObject*>(FList->Items(0))) : nullptr;
    }

private:
    const TList* FList;
};

// The items of list that are of class T, in order.
template <class T>
TfrxSelectionOf<T> frxSelectionOf(const TList* list) {
    return TfrxSelectionOf<T>(list);
}
