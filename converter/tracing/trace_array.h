// A growable array of plain records for the tracer's steps, on malloc and
// realloc so that running out of memory is an answer, never an exception.
#pragma once

#include <cstddef>
#include <cstdlib>

template <typename T>
struct TraceArray {
  T* items = nullptr;
  size_t count = 0;
  size_t capacity = 0;
};

// Makes room for at least `wanted` items. Returns false when there is no
// memory (the array keeps what it held).
template <typename T>
bool trace_array_reserve(TraceArray<T>& array, size_t wanted) {
  if (wanted <= array.capacity) return true;
  size_t capacity = array.capacity < 64 ? 64 : array.capacity;
  while (capacity < wanted) capacity *= 2;
  void* grown = realloc(array.items, capacity * sizeof(T));
  if (grown == nullptr) return false;
  array.items = static_cast<T*>(grown);
  array.capacity = capacity;
  return true;
}

// Sets the count to `count`, the new items left unset.
template <typename T>
bool trace_array_resize(TraceArray<T>& array, size_t count) {
  if (!trace_array_reserve(array, count)) return false;
  array.count = count;
  return true;
}

template <typename T>
bool trace_array_push(TraceArray<T>& array, const T& item) {
  if (array.count == array.capacity && !trace_array_reserve(array, array.count + 1)) return false;
  array.items[array.count++] = item;
  return true;
}

template <typename T>
void trace_array_release(TraceArray<T>& array) {
  free(array.items);
  array = TraceArray<T>{};
}
