// The one opcode walker. A forms package is checked once, when it is taken in, and laid out as a
// tree; from then on no step of a walk can leave it, and each takes constant time.
#pragma once

#include <iterator>

#include "platform/bytes.h"
#include "platform/ref.h"
#include "platform/uefi/hii.h"

class IfrPackage;
class IfrRange;

// One opcode of a package, or none. It is valid for as long as the package lives. The null opcode
// has the code 0, no bytes and no relatives, so a walk needs no tests on the way.
class IfrOp {
 public:
  constexpr IfrOp() = default;

  explicit operator bool() const { return Package_ != nullptr; }
  bool operator==(const IfrOp& other) const {
    return Package_ == other.Package_ && Index_ == other.Index_;
  }

  uint8_t Code() const { return Header_.OpCode; }
  bool OpensScope() const { return Header_.Scope; }
  ByteSpan Bytes() const;

  template <std::same_as<uint8_t>... Codes>
  bool Is(Codes... codes) const {
    return ((Code() == codes) || ...);
  }

  // The opcode's fields. Those that a short form of it leaves out read as zero.
  template <PlainData Layout>
  Layout As() const {
    Layout fields{};
    CopyBytes(MutableBytesOf(fields), Bytes());
    return fields;
  }

  // What follows the fixed fields.
  template <PlainData Layout>
  ByteSpan Tail() const {
    const ByteSpan bytes = Bytes();
    return bytes.subspan(std::min(sizeof(Layout), bytes.size()));
  }

  // The distance in bytes from the start of the package.
  size_t Position() const;

  // The opcode whose scope holds this one. An END belongs to the scope that it closes.
  IfrOp Parent() const;

  // The opcode that follows in the package, at whatever depth.
  IfrOp Next() const;

  // The opcode that follows this one's scope, which may be an END.
  IfrOp AfterScope() const;

  // The first opcode in this one's scope, and the next one in the same scope; never an END.
  IfrOp FirstChild() const;
  IfrOp NextSibling() const;

  // The opcodes directly in this one's scope, and those at any depth, ENDs included.
  IfrRange Children() const;
  IfrRange Descendants() const;

  // The first opcode with that code at any depth of this one's scope.
  IfrOp FindInScope(uint8_t code) const;

  // The opcode with its whole scope and the closing END.
  ByteSpan BytesWithScope() const;

 private:
  friend IfrPackage;

  IfrOp(const IfrPackage* package, uint32_t index, EFI_IFR_OP_HEADER header)
      : Package_(package), Index_(index), Header_(header) {}

  const IfrPackage* Package_ = nullptr;
  uint32_t Index_ = 0;
  EFI_IFR_OP_HEADER Header_{};
};

// Opcodes for a range-based `for`.
class IfrRange {
 public:
  using Step = IfrOp (IfrOp::*)() const;

  IfrRange(IfrOp first, IfrOp stop, Step step) : Current_(first), Stop_(stop), Step_(step) {}

  IfrRange begin() const { return *this; }
  static std::default_sentinel_t end() { return {}; }
  IfrOp operator*() const { return Current_; }
  void operator++() { Current_ = (Current_.*Step_)(); }
  bool operator==(std::default_sentinel_t /*end*/) const { return Current_ == Stop_; }

 private:
  IfrOp Current_;
  IfrOp Stop_;
  Step Step_;
};

class IfrPackage : public RefCounted {
 public:
  // How deep scopes may nest, which lets code recurse over them on the firmware's small stack.
  static constexpr size_t kMaxDepth = 128;

  // Takes in a forms package, header and all. EFI_COMPROMISED_DATA unless every opcode lies inside
  // it and holds its own fields, the scopes balance, and every store's name fits a variable.
  static EFI_STATUS Load(ByteSpan bytes, Ref<IfrPackage>& package);

  // The same for opcodes that the engine has put together itself; null on failure.
  static Ref<IfrPackage> FromOpcodes(ByteSpan opcodes);

  size_t Size() const { return Bytes_.size(); }
  IfrOp First() const { return AtIndex(0); }

  // The opcodes outside every scope.
  IfrRange TopLevel() const { return {First(), {}, &IfrOp::NextSibling}; }

  // The opcode that starts at a position; null if none does.
  IfrOp At(size_t position) const;

 private:
  friend IfrOp;

  static constexpr uint32_t kNoNode = UINT32_MAX;

  struct Node {
    uint32_t Position;
    uint32_t Parent;
    uint32_t Last;  // The END of its scope; itself if it opens none.
    EFI_IFR_OP_HEADER Header;
  };

  EFI_STATUS BuildTree();
  IfrOp AtIndex(uint32_t index) const {
    return index < Nodes_.size() ? IfrOp{this, index, Nodes_[index].Header} : IfrOp{};
  }

  ByteBuffer Bytes_;
  Vector<Node> Nodes_;
};
