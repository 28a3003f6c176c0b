// Keys that were typed before a message was shown: they must not answer it.
#pragma once

// Drops every key that waits in the console's queues, those of the key-code protocol included.
// Whoever shows a message that the user answers calls this first: a key pressed while a task ran
// was meant for that task, or for nothing, and the user has not read the message yet.
void DiscardTypedKeys();
