// Links that can lead out of their own form set, and so depend on what else is published.
#pragma once

// Gives every such link its destination. One whose target is missing leads to its own page.
void ResolveReferenceTargets();
