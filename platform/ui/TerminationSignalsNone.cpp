// Where the system sends no termination signals: no handle, and no request ever comes this way.
#include "platform/ui/TerminationSignals.h"

void InstallTerminationHandlers() {}

int TerminationWakeHandle() {
    return -1;
}

bool TakeTerminationRequest() {
    return false;
}
