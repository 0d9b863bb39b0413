// The real mouse over the game window, for the platform's mouseState.
#pragma once

#include "app/platform.h"

// Where the pointer is over mainWindow, in the picture's own pixels (the
// window's scale and fullscreen borders taken out), and whether the left
// button is held. Only for after openMainWindow.
MouseState windowMouse();
