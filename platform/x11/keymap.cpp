/*
 * Maps keysyms to virtual keys in two ways: runs that are consecutive in both sets go by their
 * offset from the first member, and the rest are searched for in a table of pairs.
 */
#include "platform/x11/keymap.h"

#include <X11/keysym.h>

#include "platform/win/window.h"

namespace {

struct KeyPair {
  unsigned long keysym;
  UINT virtualKey;
};

// Several keysyms may share one key: left and right modifiers become the same code, and the
// keypad's navigation keysyms match those of the main block. XK_ISO_Left_Tab is what Shift+Tab
// commonly produces. Each keysym is listed once, so the order of the rows does not matter.
constexpr KeyPair kKeys[] = {
    {XK_BackSpace, VK_BACK},      {XK_Tab, VK_TAB},           {XK_ISO_Left_Tab, VK_TAB},
    {XK_Return, VK_RETURN},       {XK_KP_Enter, VK_RETURN},   {XK_Shift_L, VK_SHIFT},
    {XK_Shift_R, VK_SHIFT},       {XK_Control_L, VK_CONTROL}, {XK_Control_R, VK_CONTROL},
    {XK_Alt_L, VK_MENU},          {XK_Alt_R, VK_MENU},        {XK_Pause, VK_PAUSE},
    {XK_Caps_Lock, VK_CAPITAL},   {XK_Escape, VK_ESCAPE},     {XK_space, VK_SPACE},
    {XK_Prior, VK_PRIOR},         {XK_Next, VK_NEXT},         {XK_End, VK_END},
    {XK_Home, VK_HOME},           {XK_Left, VK_LEFT},         {XK_Up, VK_UP},
    {XK_Right, VK_RIGHT},         {XK_Down, VK_DOWN},         {XK_Insert, VK_INSERT},
    {XK_Delete, VK_DELETE},       {XK_KP_Multiply, VK_MULTIPLY}, {XK_KP_Add, VK_ADD},
    {XK_KP_Separator, VK_SEPARATOR}, {XK_KP_Subtract, VK_SUBTRACT}, {XK_KP_Decimal, VK_DECIMAL},
    {XK_KP_Divide, VK_DIVIDE},    {XK_KP_Prior, VK_PRIOR},    {XK_KP_Next, VK_NEXT},
    {XK_KP_End, VK_END},          {XK_KP_Home, VK_HOME},      {XK_KP_Left, VK_LEFT},
    {XK_KP_Up, VK_UP},            {XK_KP_Right, VK_RIGHT},    {XK_KP_Down, VK_DOWN},
    {XK_KP_Insert, VK_INSERT},    {XK_KP_Delete, VK_DELETE},  {XK_plus, VK_OEM_PLUS},
    {XK_equal, VK_OEM_PLUS},      {XK_comma, VK_OEM_COMMA},   {XK_minus, VK_OEM_MINUS},
    {XK_period, VK_OEM_PERIOD},
};

}  // namespace

UINT VirtualKeyFromKeysym(unsigned long keysym) {
  // XK_c lies 2 after XK_a and gives 'C'.
  if (keysym >= XK_a && keysym <= XK_z) return static_cast<UINT>('A' + (keysym - XK_a));
  if (keysym >= XK_A && keysym <= XK_Z) return static_cast<UINT>('A' + (keysym - XK_A));
  if (keysym >= XK_0 && keysym <= XK_9) return static_cast<UINT>('0' + (keysym - XK_0));
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return static_cast<UINT>(VK_NUMPAD0 + (keysym - XK_KP_0));
  // XK_F13 and above are in neither this range nor the table and end as 0.
  if (keysym >= XK_F1 && keysym <= XK_F12) return static_cast<UINT>(VK_F1 + (keysym - XK_F1));
  for (const KeyPair& pair : kKeys) {
    if (pair.keysym == keysym) return pair.virtualKey;
  }
  // The presenter sends no key message for 0 but still delivers the typed character.
  return 0;
}
