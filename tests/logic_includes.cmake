# Fails when a file of the logic library includes a header of Qt's window
# modules (QtGui, QtWidgets and those built on them). Its own include path
# reaches no window header, but Qt's include root is shared by every module,
# so <QtWidgets/QWidget> or <QtGui/QImage> would still compile there.
#   cmake -DLOGIC_DIR=<src/logic> -P logic_includes.cmake
file(GLOB_RECURSE files "${LOGIC_DIR}/*.h" "${LOGIC_DIR}/*.cpp")
set(modules "QtGui|QtWidgets|QtOpenGL|QtOpenGLWidgets|QtPrintSupport|QtSvg|QtSvgWidgets")
set(found "")
foreach(path IN LISTS files)
  file(STRINGS "${path}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](${modules})[/>\"]")
  foreach(line IN LISTS lines)
    list(APPEND found "${path}: ${line}")
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n" text)
  message(FATAL_ERROR "the logic library includes headers of Qt's window modules:\n${text}")
endif()
list(LENGTH files count)
message(STATUS "none of the ${count} files of the logic library includes a window module")
