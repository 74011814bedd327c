# Fails when a file of the logic library includes a header of Qt's window
# modules (QtGui, QtWidgets and those built on them), or when a part of the
# store includes a header of a part, or of a library, that its own library
# does not link. The include path reaches no window header and every part's
# headers alike, and Qt's include root is shared by every module, so
# <QtWidgets/QWidget> or "store/sqlite/Connection.h" would still compile
# where it does not belong.
#   cmake -DLOGIC_DIR=<src/logic> -P logic_includes.cmake
file(GLOB_RECURSE files "${LOGIC_DIR}/*.h" "${LOGIC_DIR}/*.cpp")
set(modules "QtGui|QtWidgets|QtOpenGL|QtOpenGLWidgets|QtPrintSupport|QtSvg|QtSvgWidgets")

# What each part of the store (src/logic/store/<part>, "." for the files the
# parts share) may include of the store, and which other libraries' headers
# it may not: as src/logic/store/*/CMakeLists.txt link them.
set(parts . text jet tables sqlite runner)
set(store_.      "store/[^/]+$")
set(store_text   "store/text/")
set(store_jet    "store/jet/")
set(store_tables "store/[^/]+$|store/(text|jet|tables)/")
set(store_sqlite "store/[^/]+$|store/(text|tables|sqlite)/")
set(store_runner "store/")
set(other_.      "sqlcipher/|unicode/|openssl/")
set(other_text   "sqlcipher/|openssl/|Q")
set(other_jet    "sqlcipher/|unicode/|openssl/")
set(other_tables "sqlcipher/|openssl/")
set(other_sqlite "^$")
set(other_runner "^$")

set(found "")
foreach(path IN LISTS files)
  file(STRINGS "${path}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](${modules})[/>\"]")
  foreach(line IN LISTS lines)
    list(APPEND found "${path}: ${line}")
  endforeach()

  file(RELATIVE_PATH relative "${LOGIC_DIR}/store" "${path}")
  if(relative MATCHES "^\\.\\.")
    continue()
  endif()
  get_filename_component(part "${relative}" DIRECTORY)
  if(part STREQUAL "")
    set(part .)
  endif()
  file(STRINGS "${path}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" header "${line}")
    if(header MATCHES "^store/")
      if(NOT header MATCHES "^(${store_${part}})")
        list(APPEND found "${path}: ${line} (store/${part} does not link that)")
      endif()
    elseif(line MATCHES "<" AND header MATCHES "^(${other_${part}})")
      list(APPEND found "${path}: ${line} (store/${part} does not link that)")
    endif()
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n" text)
  message(FATAL_ERROR "the logic library includes what it must not:\n${text}")
endif()
list(LENGTH files count)
message(STATUS "none of the ${count} files of the logic library includes a window module, "
               "and each part of the store includes only what its library links")
