#pragma once

namespace Wamp {

// Whether a call's arguments may appear in the log. Calls that carry identity keys or
// store receipts are Masked: their CALL line shows "***" in place of the arguments.
enum class ArgumentLogging { Shown, Masked };

}  // namespace Wamp
