// A table of owned objects behind checked handles, shared by the DCs and the GDI objects.
// A handle carries a tag, its slot and the slot's generation, so a stale or foreign handle is
// refused instead of followed, and a deleted handle never reaches the object that reuses its slot.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace w16::gdi {

// The tag sits in the low 16 bits and keeps these handles apart from small integers and from
// the other table's handles. Constant-initialised, so a table is ready before any static
// constructor; Find is inline, as every GDI call finds its DC and most an object.
template <typename T, typename Handle, uintptr_t Tag>
class HandleTable {
 public:
  constexpr HandleTable() = default;

  // Keeps the object; nullptr when every slot is taken (the handle has 16 bits for the slot).
  Handle Add(T object) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
      slot = freeSlots_.back();
      freeSlots_.pop_back();
    } else {
      slot = static_cast<uint32_t>(slots_.size());
      if (slot > 0xFFFF) return nullptr;
      slots_.emplace_back();
    }
    std::unique_ptr<T>& stored = slots_[slot].object;
    if (spare_.empty()) {
      stored = std::make_unique<T>(std::move(object));
    } else {
      stored = std::move(spare_.back());
      spare_.pop_back();
      *stored = std::move(object);
    }
    uintptr_t v = (static_cast<uintptr_t>(slots_[slot].generation) << 32) |
                  (static_cast<uintptr_t>(slot) << 16) | Tag;
    return reinterpret_cast<Handle>(v);
  }

  T* Find(Handle handle) const {
    uintptr_t v = reinterpret_cast<uintptr_t>(handle);
    if ((v & 0xFFFF) != Tag) return nullptr;
    uint32_t slot = SlotOf(v);
    if (slot >= slots_.size() || slots_[slot].generation != static_cast<uint32_t>(v >> 32)) return nullptr;
    return slots_[slot].object.get();
  }

  // Ends the object of a handle that Find accepted; no handle reaches it again.
  void Remove(Handle handle) {
    uint32_t slot = SlotOf(reinterpret_cast<uintptr_t>(handle));
    // Programs create and delete objects in every paint: the storage waits for the next one.
    spare_.push_back(std::move(slots_[slot].object));
    ++slots_[slot].generation;
    freeSlots_.push_back(slot);
  }

 private:
  struct Slot {
    std::unique_ptr<T> object;
    uint32_t generation = 1;
  };

  static uint32_t SlotOf(uintptr_t v) { return static_cast<uint32_t>((v >> 16) & 0xFFFF); }

  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  std::vector<std::unique_ptr<T>> spare_;  // the storage of removed objects
};

}  // namespace w16::gdi
