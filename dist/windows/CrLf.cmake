# Copies a text file with every line ended by CR LF: cmake -DIN=<file> -DOUT=<file> -P CrLf.cmake
file(READ ${IN} _text)
string(REPLACE "\r\n" "\n" _text "${_text}")
string(REPLACE "\n" "\r\n" _text "${_text}")
file(WRITE ${OUT} "${_text}")
