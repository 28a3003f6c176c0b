// A decoder for raw DEFLATE streams (RFC 1951). It allocates nothing.
#pragma once

#include "platform/bytes.h"

namespace net {

enum class InflateStatus {
  Done = 0,
  OutputFull = 1,
  InputEnded = 2,
  BadBlockType = -1,
  BadStoredLength = -2,
  TooManyCodes = -3,
  BadCodeLengthCode = -4,
  RepeatWithoutLength = -5,
  RepeatTooLong = -6,
  BadLiteralCode = -7,
  BadDistanceCode = -8,
  BadSymbol = -9,
  DistanceTooFar = -10,
};

struct InflateResult {
  InflateStatus Status;
  size_t Produced;
  size_t Consumed;
};

// Decodes up to the end of the last block. With a null `output` it only counts.
InflateResult puff(MutableByteSpan output, ByteSpan input);

}  // namespace net
