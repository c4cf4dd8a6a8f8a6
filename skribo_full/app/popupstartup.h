#pragma once

/// Lets the application task open the pop-up windows: its pop-up manager is a CPopUpManager
/// over the pop-ups' web interface (GetPopUpWebInterface).
void RegisterPopUps();
