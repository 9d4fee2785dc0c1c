#pragma once

// The steps of the login (TQuillonLoginStateMachine) and the field a failed connection blames.

#include <cstdint>

namespace quillon {

enum class TQuillon_LoginStates : uint8_t {
  QZKLOGIN_CONNECT = 0,      // connect and remember the server
  QZKLOGIN_INIT_ONE = 1,     // main window preparation, step one (schema and table versions)
  QZKLOGIN_IDLE = 2,         // waits for the data load
  QZKLOGIN_FAILED = 3,       // reset after a failed load
  QZKLOGIN_LOAD = 4,         // start the background load of all data
  QZKLOGIN_INIT_THREE = 5,   // main window preparation, step three
  QZKLOGIN_VERIFY = 6,       // verify the user
  QZKLOGIN_ROLES = 7,        // verify the database roles (service login)
  QZKLOGIN_CONTINUE = 8,     // show the main window
};

enum class TQuillon_BlameLoginFail : uint8_t {
  BLAME_UNKNOWN = 0,
  BLAME_PASSWORD = 1,  // user name and password
  BLAME_SERVER = 2,    // server address and port
  BLAME_SETTINGS = 3,  // server address, port and database name
};

}  // namespace quillon
