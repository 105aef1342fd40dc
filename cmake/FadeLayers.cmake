# Each layer of the program is a library that sees only its own headers and those of the layers
# it links. Its headers are reached through an include root of its own, which holds nothing but
# its folder, so an include of a layer it does not link fails to compile.
function(fade_include_root target folder)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  # A link left by an earlier configuration for a folder that has since moved (a parent of
  # this one, or another folder by this name) would show more than the folder: it goes.
  set(prefix "")
  string(REPLACE "/" ";" parts ${folder})
  foreach(part IN LISTS parts)
    string(APPEND prefix ${part})
    if(IS_SYMLINK ${root}/${prefix})
      file(READ_SYMLINK ${root}/${prefix} linked)
      if(NOT prefix STREQUAL folder OR NOT linked STREQUAL "${PROJECT_SOURCE_DIR}/${folder}")
        file(REMOVE ${root}/${prefix})
      endif()
    endif()
    string(APPEND prefix "/")
  endforeach()
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# The media libraries' headers are on the compiler's own search path, where every source would
# find them. Only the video encoders may use them: every layer's own sources look first in this
# fence, which holds a header of the same name for each of theirs that stops the compile.
set(FADE_MEDIA_FENCE ${CMAKE_BINARY_DIR}/include/media_fence)

# Fills the fence with a stand-in for every media library header found under <headers_root>.
function(fade_fence_media_headers headers_root)
  file(GLOB_RECURSE headers RELATIVE ${headers_root}
    ${headers_root}/libav*/*.h ${headers_root}/libsw*/*.h ${headers_root}/libpostproc/*.h)
  foreach(header IN LISTS headers)
    file(CONFIGURE OUTPUT ${FADE_MEDIA_FENCE}/${header} CONTENT
      "#error \"${header}: only the video encoders (host/video_encoders/) use the media libraries\"\n")
  endforeach()
endfunction()

# fade_layer(<target> <folder> SOURCES <files>... [USES <targets>...])
# A layer library of the sources in <folder>; USES are the layers below it that it builds on.
function(fade_layer target folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "SOURCES;USES")
  if(arg_SOURCES)
    add_library(${target} STATIC ${arg_SOURCES})
    target_link_libraries(${target} PUBLIC ${arg_USES} PRIVATE fade_warnings)
    target_include_directories(${target} BEFORE PRIVATE ${FADE_MEDIA_FENCE})
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${arg_USES})
  endif()
  fade_include_root(${target} ${folder})
endfunction()
