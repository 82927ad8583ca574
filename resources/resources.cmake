# The bitmap resources: orv-resgen (the platform's objects, the resource functions in resources/*.cpp
# and an empty table) draws every resource and writes <build>/resources/bmp/<NAME>.bmp and the table
# source that the vcl library compiles. Included from platform/CMakeLists.txt after vcl_objects, so the
# generated source belongs to the same directory as the vcl target that compiles it.
file(GLOB ORV_RESOURCE_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/*.cpp)
add_executable(orv-resgen ${ORV_RESOURCE_SOURCES}
  ${PROJECT_SOURCE_DIR}/resources/tool/resgen.cpp
  ${PROJECT_SOURCE_DIR}/resources/tool/empty_table.cpp)
orv_warnings(orv-resgen)
target_include_directories(orv-resgen PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(orv-resgen PRIVATE vcl_objects)

set(ORV_RESOURCE_DIR ${PROJECT_BINARY_DIR}/resources)
set(ORV_RESOURCE_TABLE ${ORV_RESOURCE_DIR}/resource_table.cpp)
# The generator runs whenever it is relinked (a resource or the platform changed) but rewrites only
# the files whose bytes differ; the stamp is the command's output, the table a by-product, so the
# table's compilation follows its real changes only.
add_custom_command(
  OUTPUT ${ORV_RESOURCE_DIR}/resources.stamp
  BYPRODUCTS ${ORV_RESOURCE_TABLE}
  COMMAND orv-resgen ${ORV_RESOURCE_DIR}/bmp ${ORV_RESOURCE_TABLE}
  COMMAND ${CMAKE_COMMAND} -E touch ${ORV_RESOURCE_DIR}/resources.stamp
  DEPENDS orv-resgen
  COMMENT "Drawing the bitmap resources"
  VERBATIM)
add_custom_target(orv-resources DEPENDS ${ORV_RESOURCE_DIR}/resources.stamp)
