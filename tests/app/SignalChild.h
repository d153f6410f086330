// A window that converts over and over until a signal ends it: the child
// process of the signal tests.
#ifndef ACIP_TESTS_APP_SIGNALCHILD_H_
#define ACIP_TESTS_APP_SIGNALCHILD_H_

// Set in the environment of the test binary run as that child.
inline constexpr char kSignalChildVariable[] = "ACIP_WINDOW_SIGNAL_CHILD";

// REQUIRES: a QApplication exists. Starts the program as main does, on
// lama.acp of the working directory, and presses Convert File again and
// again. Returns only if the window could not be built.
int ConvertUntilASignal();

#endif  // ACIP_TESTS_APP_SIGNALCHILD_H_
