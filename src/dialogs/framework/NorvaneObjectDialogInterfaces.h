#pragma once

// The two faces through which an edit dialog talks to its elements. The dialog reaches its elements
// only through these, so a widget in the column that implements neither is laid out but takes no
// part in loading, verifying, applying or commands.
//
// Threads: main thread only.

class QString;

namespace quillon {

// Memo commands: a line ":x" typed into a description memo becomes the command "x", offered to the
// elements in order until one consumes it.
class INorvaneObjectDialogCommandHandler {
 public:
  virtual ~INorvaneObjectDialogCommandHandler() = default;
  // True when this handler consumed the command.
  virtual bool HandleCommand(const QString& Command) = 0;
  // Passes a command up to whoever offers it to every element (the dialog); true when consumed.
  virtual bool CommandParent(const QString& Command) = 0;
};

// The life cycle of one element bound to one field: Restore reads the field, Verify checks the
// value (marking an invalid control when IndicateError, hiding the mark otherwise), Apply writes
// the field; Apply runs only after every element of the dialog has passed Verify.
class INorvaneObjectDialogElement {
 public:
  virtual ~INorvaneObjectDialogElement() = default;
  virtual bool Verify(bool IndicateError) = 0;
  virtual void Apply() = 0;
  virtual void Restore() = 0;
  // Tells the owning dialog that an applied value can change a schedule.
  virtual void SetMayRequireRecalc() = 0;
};

}  // namespace quillon
