#pragma once
// Stored extra data of an object (its PropData) whose framing is damaged, so that the reader
// could not reach even the object's own entries. An object that keeps such data whole writes
// it back as it was read, so the next save of the template does not lose it.

#include <string>

class IfrxKeepsDamagedData {
public:
    // The data as read, in the stored hexadecimal form.
    virtual void KeepDamagedData(std::string hex) = 0;
    // '' when nothing damaged is kept.
    virtual const std::string& DamagedData() const = 0;

protected:
    ~IfrxKeepsDamagedData() = default;
};
