/*
 * Turns a forms package into a flat array of nodes in package order, and answers tree questions
 * from the indices stored there. Load and FromOpcodes fill Bytes_ and then run BuildTree, which
 * records each opcode's position, its parent and the last node of its scope. An IfrOp refers to
 * its package by pointer and index, so a step is an index lookup, and an index outside the array
 * gives the null opcode.
 */
#include "engine/ifr/package.h"

#include "engine/ifr/validation.h"

ByteSpan IfrOp::Bytes() const {
  if (!Package_) return {};
  // Stays inside the buffer because BuildTree adds a node only after the reader has skipped its
  // full length.
  return ByteSpan{Package_->Bytes_}.subspan(Position(), Header_.Length);
}

size_t IfrOp::Position() const { return Package_ ? Package_->Nodes_[Index_].Position : 0; }

IfrOp IfrOp::Parent() const {
  // A top-level opcode has kNoNode as its parent, which lies outside the array and so comes back
  // as null.
  return Package_ ? Package_->AtIndex(Package_->Nodes_[Index_].Parent) : IfrOp{};
}

IfrOp IfrOp::Next() const { return Package_ ? Package_->AtIndex(Index_ + 1) : IfrOp{}; }

IfrOp IfrOp::AfterScope() const {
  // With nodes 0 FORM_SET, 1 FORM, 2 TEXT, 3 END, 4 END, the FORM has Last 3, so this gives node
  // 4. NextSibling sees an END there and answers null.
  return Package_ ? Package_->AtIndex(Package_->Nodes_[Index_].Last + 1) : IfrOp{};
}

IfrOp IfrOp::FirstChild() const {
  return OpensScope() && !Next().Is(EFI_IFR_END_OP) ? Next() : IfrOp{};
}

IfrOp IfrOp::NextSibling() const {
  const IfrOp next = AfterScope();
  return next.Is(EFI_IFR_END_OP) ? IfrOp{} : next;
}

IfrRange IfrOp::Children() const { return {FirstChild(), {}, &IfrOp::NextSibling}; }

// For an opcode without a scope both ends are the same node, so the range is empty.
IfrRange IfrOp::Descendants() const { return {Next(), AfterScope(), &IfrOp::Next}; }

IfrOp IfrOp::FindInScope(uint8_t code) const {
  for (const IfrOp op : Descendants()) {
    if (op.Is(code)) return op;
  }
  return {};
}

ByteSpan IfrOp::BytesWithScope() const {
  if (!Package_) return {};
  const IfrOp after = AfterScope();
  // Nothing follows a scope that ends the package, so the package's size is the limit.
  const size_t end = after ? after.Position() : Package_->Size();
  return ByteSpan{Package_->Bytes_}.subspan(Position(), end - Position());
}

EFI_STATUS IfrPackage::Load(ByteSpan bytes, Ref<IfrPackage>& package) {
  const auto header = ReadAt<EFI_HII_PACKAGE_HEADER>(bytes, 0);
  if (!header || header->Length != bytes.size()) return EFI_COMPROMISED_DATA;
  if (header->Type != EFI_HII_PACKAGE_FORMS) return EFI_UNSUPPORTED;

  auto loaded = MakeRef<IfrPackage>();
  if (!loaded || !loaded->Bytes_.Assign(bytes)) return EFI_OUT_OF_RESOURCES;
  const EFI_STATUS status = loaded->BuildTree();
  // The caller's reference changes on success alone.
  if (!EFI_ERROR(status)) package = loaded;
  return status;
}

Ref<IfrPackage> IfrPackage::FromOpcodes(ByteSpan opcodes) {
  auto package = MakeRef<IfrPackage>();
  // The zeroed header just takes up its room, so that positions count as in a loaded package;
  // BuildTree skips it unread.
  auto bytes = ByteWriter{}.Write(EFI_HII_PACKAGE_HEADER{}).WriteBytes(opcodes).Finish();
  if (!package || !bytes) return {};
  package->Bytes_ = std::move(*bytes);
  return EFI_ERROR(package->BuildTree()) ? Ref<IfrPackage>{} : package;
}

IfrOp IfrPackage::At(size_t position) const {
  // Nodes are appended in rising position, which the binary search depends on.
  const Node* node = std::ranges::lower_bound(Nodes_, position, {}, &Node::Position);
  if (node == Nodes_.end() || node->Position != position) return {};
  return AtIndex(static_cast<uint32_t>(node - Nodes_.begin()));
}

EFI_STATUS IfrPackage::BuildTree() {
  ByteReader reader{Bytes_};
  if (!reader.Skip(sizeof(EFI_HII_PACKAGE_HEADER))) return EFI_COMPROMISED_DATA;

  uint32_t openScope = kNoNode;
  size_t depth = 0;
  while (!reader.AtEnd()) {
    const auto position = static_cast<uint32_t>(reader.Position());
    const auto header = reader.Peek<EFI_IFR_OP_HEADER>();
    // A length of 0 would keep the loop on the same opcode for ever.
    if (!header || header->Length < sizeof(*header) || !reader.Skip(header->Length)) {
      return EFI_COMPROMISED_DATA;
    }

    const auto index = static_cast<uint32_t>(Nodes_.size());
    // Appended before the check below, since the opcode finds its bytes through its node. Last
    // starts as the node itself and moves when the END arrives.
    if (!Nodes_.Append({position, openScope, index, *header})) return EFI_OUT_OF_RESOURCES;
    if (!IsWellFormed(AtIndex(index))) return EFI_COMPROMISED_DATA;

    if (header->OpCode == EFI_IFR_END_OP) {
      // Tested before openScope is used as an index: an END with no open scope leaves kNoNode
      // there.
      if (depth-- == 0) return EFI_COMPROMISED_DATA;
      Nodes_[openScope].Last = index;
      openScope = Nodes_[openScope].Parent;
    } else if (header->Scope) {
      if (++depth > kMaxDepth) return EFI_COMPROMISED_DATA;
      openScope = index;
    }
  }
  return depth == 0 ? EFI_SUCCESS : EFI_COMPROMISED_DATA;
}
