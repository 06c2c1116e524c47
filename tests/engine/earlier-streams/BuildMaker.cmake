# Included into the configuration of an earlier build's tree
# (CMAKE_PROJECT_INCLUDE, by regenerate.sh): builds this folder's maker
# against that build's engine.
add_executable(scene_stream_maker ${CMAKE_CURRENT_LIST_DIR}/SceneStreamMaker.cpp)
target_include_directories(scene_stream_maker PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(scene_stream_maker PRIVATE zylengine zylopengl)
