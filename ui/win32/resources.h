#ifndef VELMORA_UI_WIN32_RESOURCES_H
#define VELMORA_UI_WIN32_RESOURCES_H

// Identifiers shared by velmora.rc and the code.
#define IDI_VELMORA 1

#endif
