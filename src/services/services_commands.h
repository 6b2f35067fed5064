#pragma once
// The ad service's script commands and dumps:
//   ads rewarded|interstitial load succeed|fail|hold ...  how the next loads end
//   ads FORMAT show watch|close|fail|hold ...              what the viewer of the next shows does
//   ads FORMAT finish|close|fail                           the viewer of a held ad
//   ads FORMAT release ok|fail                             a held load ends
//   ads watch|close|none                                   the next rewarded ads (none: no fill)
//   dump ads                                               units, pending reward, grants
//   dump popup                                             the top popup's fields and the stack
// The `ads` rows script the headless stand-in and are refused in the window.

#include <nlohmann/json.hpp>

class ScriptCommands;

void RegisterServicesCommands(ScriptCommands& commands);

nlohmann::json DumpAds();
