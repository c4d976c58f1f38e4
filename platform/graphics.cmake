# brum_platform: colours, bitmaps, canvases, BMP files and fonts; no window needed.
# Text is rasterised with FreeType; fontconfig finds the font files by family name.
find_package(Freetype REQUIRED)
find_package(Fontconfig REQUIRED)

add_library(brum_platform STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Graphics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChangeNotifier.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Bitmap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BmpFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Canvas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Font.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FontFace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FontEngine.cpp)
target_link_libraries(brum_platform PRIVATE Freetype::Freetype Fontconfig::Fontconfig)
if(TARGET brum_base)
  target_link_libraries(brum_platform PUBLIC brum_base)
endif()
