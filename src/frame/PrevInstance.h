#pragma once

// One running instance per user and computer. The first call takes the instance lock (a lock
// file in the user's runtime folder, naming this process) and keeps it while the program runs;
// a lock left by an instance that crashed is recognised as stale and taken over.

#include <QString>

// True when another instance holds the lock.
bool AppPrevInstance();
// The lock file.
QString InstanceLockPath();
// Replaces the lock file (tests); "" goes back to the default.
void setInstanceLockPath(const QString& path);
// Gives the lock up (tests, and a program that ends).
void releaseInstanceLock();
