// The program's one owner of the termination requests the system sends (SIGTERM, SIGINT and SIGHUP
// on POSIX systems): each sets a flag and makes a wake handle readable, which the backend's wait
// watches beside the display's connection, so a request ends the wait at once, whatever sleeps.
// Where the system sends no such signals, there is no handle and no request ever comes.
#pragma once

// Installs the handlers of the three signals where their default action stands: an inherited
// "ignore" (nohup, a background job) and another's handler are kept. The handlers stay for the
// rest of the program, so a request during the orderly exit changes nothing.
void InstallTerminationHandlers();

// The handle the backend's wait watches (a file descriptor); -1 where there is none.
int TerminationWakeHandle();

// Whether a request came since the last look; the wake handle is read empty again.
bool TakeTerminationRequest();
