// The keyboard and mouse vocabulary of the control layer: virtual-key codes, shift states, buttons.
#pragma once

#include <cstdint>

// A virtual-key code as the message handlers receive it (a handler may set it to 0 to swallow it).
using WORD = std::uint16_t;

// Virtual-key codes with their customary values, so handlers compare with the familiar numbers.
constexpr WORD VK_LBUTTON = 0x01;
constexpr WORD VK_RBUTTON = 0x02;
constexpr WORD VK_MBUTTON = 0x04;
constexpr WORD VK_BACK = 0x08;
constexpr WORD VK_TAB = 0x09;
constexpr WORD VK_CLEAR = 0x0C;
constexpr WORD VK_RETURN = 0x0D;
constexpr WORD VK_SHIFT = 0x10;
constexpr WORD VK_CONTROL = 0x11;
constexpr WORD VK_MENU = 0x12;
constexpr WORD VK_PAUSE = 0x13;
constexpr WORD VK_CAPITAL = 0x14;
constexpr WORD VK_KANA = 0x15;
constexpr WORD VK_HANJA = 0x19;
constexpr WORD VK_ESCAPE = 0x1B;
constexpr WORD VK_CONVERT = 0x1C;
constexpr WORD VK_NONCONVERT = 0x1D;
constexpr WORD VK_SPACE = 0x20;
constexpr WORD VK_PRIOR = 0x21;
constexpr WORD VK_NEXT = 0x22;
constexpr WORD VK_END = 0x23;
constexpr WORD VK_HOME = 0x24;
constexpr WORD VK_LEFT = 0x25;
constexpr WORD VK_UP = 0x26;
constexpr WORD VK_RIGHT = 0x27;
constexpr WORD VK_DOWN = 0x28;
constexpr WORD VK_SELECT = 0x29;
constexpr WORD VK_EXECUTE = 0x2B;
constexpr WORD VK_SNAPSHOT = 0x2C;
constexpr WORD VK_INSERT = 0x2D;
constexpr WORD VK_DELETE = 0x2E;
constexpr WORD VK_HELP = 0x2F;
// Digits and letters are their ASCII capitals: '0'..'9' and 'A'..'Z'.
constexpr WORD VK_LWIN = 0x5B;
constexpr WORD VK_RWIN = 0x5C;
constexpr WORD VK_APPS = 0x5D;
constexpr WORD VK_SLEEP = 0x5F;
constexpr WORD VK_NUMPAD0 = 0x60;
constexpr WORD VK_MULTIPLY = 0x6A;
constexpr WORD VK_ADD = 0x6B;
constexpr WORD VK_SEPARATOR = 0x6C;
constexpr WORD VK_SUBTRACT = 0x6D;
constexpr WORD VK_DECIMAL = 0x6E;
constexpr WORD VK_DIVIDE = 0x6F;
constexpr WORD VK_F1 = 0x70;
constexpr WORD VK_F12 = 0x7B;
constexpr WORD VK_F13 = 0x7C;
constexpr WORD VK_F24 = 0x87;
constexpr WORD VK_NUMLOCK = 0x90;
constexpr WORD VK_SCROLL = 0x91;
constexpr WORD VK_OEM_NEC_EQUAL = 0x92; // '=' on the numeric keypad
// Browser, volume, media and launch keys.
constexpr WORD VK_BROWSER_BACK = 0xA6;
constexpr WORD VK_BROWSER_FORWARD = 0xA7;
constexpr WORD VK_BROWSER_REFRESH = 0xA8;
constexpr WORD VK_BROWSER_STOP = 0xA9;
constexpr WORD VK_BROWSER_SEARCH = 0xAA;
constexpr WORD VK_BROWSER_FAVORITES = 0xAB;
constexpr WORD VK_BROWSER_HOME = 0xAC;
constexpr WORD VK_VOLUME_MUTE = 0xAD;
constexpr WORD VK_VOLUME_DOWN = 0xAE;
constexpr WORD VK_VOLUME_UP = 0xAF;
constexpr WORD VK_MEDIA_NEXT_TRACK = 0xB0;
constexpr WORD VK_MEDIA_PREV_TRACK = 0xB1;
constexpr WORD VK_MEDIA_STOP = 0xB2;
constexpr WORD VK_MEDIA_PLAY_PAUSE = 0xB3;
constexpr WORD VK_LAUNCH_MAIL = 0xB4;
constexpr WORD VK_LAUNCH_MEDIA_SELECT = 0xB5;
constexpr WORD VK_LAUNCH_APP1 = 0xB6;
constexpr WORD VK_LAUNCH_APP2 = 0xB7;
constexpr WORD VK_OEM_1 = 0xBA;
constexpr WORD VK_OEM_PLUS = 0xBB;
constexpr WORD VK_OEM_COMMA = 0xBC;
constexpr WORD VK_OEM_MINUS = 0xBD;
constexpr WORD VK_OEM_PERIOD = 0xBE;
constexpr WORD VK_OEM_2 = 0xBF;
constexpr WORD VK_OEM_3 = 0xC0;
constexpr WORD VK_OEM_4 = 0xDB;
constexpr WORD VK_OEM_5 = 0xDC;
constexpr WORD VK_OEM_6 = 0xDD;
constexpr WORD VK_OEM_7 = 0xDE;
constexpr WORD VK_OEM_102 = 0xE2; // the extra key of 102-key keyboards, beside the left Shift
constexpr WORD VK_CRSEL = 0xF7;
constexpr WORD VK_EXSEL = 0xF8;
constexpr WORD VK_OEM_CLEAR = 0xFE;
// A key that has no code of its own (brightness, eject, vendor keys...): it still arrives, as this.
constexpr WORD VK_UNMAPPED = 0xFF;

// The modifier keys and mouse buttons held during an event, as a set of bits.
using TShiftState = unsigned;
enum TShiftStateItem : unsigned {
    ssShift = 1u << 0,
    ssAlt = 1u << 1,
    ssCtrl = 1u << 2,
    ssLeft = 1u << 3,
    ssRight = 1u << 4,
    ssMiddle = 1u << 5,
    ssDouble = 1u << 6,
};

enum TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };
