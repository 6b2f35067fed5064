#pragma once
// A VFS in front of the default one that fails writes the way a full disk or
// a failing disk does, so the store can be opened on a "full filesystem".
// While registered it is the default VFS of the process.

#include <sqlite3.h>

class FaultVfs {
  public:
    enum class Fault { None, Full, IoError };

    FaultVfs();
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    void Set(Fault fault) { fault_ = fault; }
    static Fault Current();

  private:
    sqlite3_vfs vfs_{};
    Fault fault_ = Fault::None;
};
