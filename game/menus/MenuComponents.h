#pragma once
// Registration of the menu screens' types: one screen per file in this folder.
namespace hr {

class Registry;

/// Registers the types and nothing else.
void RegisterMenuComponents(Registry& r);

}  // namespace hr
