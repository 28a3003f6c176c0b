// Makes a PPPoE session look like plain Ethernet to an IPv4 stack.
#pragma once

#include "platform/protocols/pppoe_data.h"

namespace board {

// The session frame that carries an IPv4 packet; empty without memory.
ByteBuffer WrapIpv4(const PPPOE_DATA& session, ByteSpan packet);

// Turns one of the session's IPv4 frames into a plain one, in place, and returns the frame's new
// size. Any other frame stays as it is.
size_t UnwrapIpv4(const PPPOE_DATA& session, MutableByteSpan frame);

// The frame that answers an ARP request: every address is behind the concentrator. Empty for an
// ARP packet that wants no answer.
ByteBuffer AnswerArp(const PPPOE_DATA& session, ByteSpan packet);

}  // namespace board
