#pragma once

// Describes the running instance for the error record: computer, user, process and executable.

#include <QString>

class InstanceInfo {
public:
    // "Host: <computer>; User: <user>; PID: <process id>; Path: <executable>".
    QString GetIstanza() const;
};

// The program-wide object, created on first use.
InstanceInfo& sharedInstanceInfo();
