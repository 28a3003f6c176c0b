// A doubly linked list whose links are members of its items, so that linking cannot fail.
#pragma once

template <typename T>
struct ListLink {
  T* Prev = nullptr;
  T* Next = nullptr;
};

template <typename T, ListLink<T> T::*Link>
class LinkedList {
 public:
  // The item it points at must stay in the list until the iterator has moved on.
  struct Iterator {
    T* Item;

    T& operator*() const { return *Item; }
    void operator++() { Item = (Item->*Link).Next; }
    bool operator==(const Iterator&) const = default;
  };

  constexpr LinkedList() = default;
  LinkedList(const LinkedList&) = delete;
  LinkedList& operator=(const LinkedList&) = delete;

  Iterator begin() const { return {First_}; }
  Iterator end() const { return {nullptr}; }

  T* First() const { return First_; }
  T* Last() const { return Last_; }
  static T* Next(const T& item) { return (item.*Link).Next; }
  static T* Prev(const T& item) { return (item.*Link).Prev; }

  // For an item that is in this list or in none.
  bool Contains(const T& item) const { return Prev(item) || First_ == &item; }

  // Links an item that is in no list; a null anchor stands for the front.
  void InsertAfter(T* anchor, T& item) {
    T*& forward = anchor ? (anchor->*Link).Next : First_;
    T*& backward = forward ? (forward->*Link).Prev : Last_;
    item.*Link = {anchor, forward};
    forward = backward = &item;
  }
  void PushFront(T& item) { InsertAfter(nullptr, item); }
  void PushBack(T& item) { InsertAfter(Last_, item); }

  // Does nothing for an item that is in no list.
  void Remove(T& item) {
    if (!Contains(item)) return;
    const auto [prev, next] = item.*Link;
    (prev ? (prev->*Link).Next : First_) = next;
    (next ? (next->*Link).Prev : Last_) = prev;
    item.*Link = {};
  }

  // Links the item after the anchor, wherever in this list it was before.
  void MoveAfter(T* anchor, T& item) {
    if (anchor == &item) return;
    Remove(item);
    InsertAfter(anchor, item);
  }

 private:
  T* First_ = nullptr;
  T* Last_ = nullptr;
};
