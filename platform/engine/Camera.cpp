#include "platform/engine/Camera.h"

// The camera has no behaviour of its own yet: rendering is not part of the headless engine.
