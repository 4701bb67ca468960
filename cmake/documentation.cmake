# What a package holds besides the programs and the library: the README, the licence, the docs
# folder (the program pages among it) and every program's source, all under the documentation
# folder as they stand in the source tree, so that the pages' links to one another and to each
# program's main.cpp lead to the installed files. Where pandoc is found, a manual page in section 1
# for each program (and for the console-exercises command), made from its page; a package's build
# sets CONSOLE_MAN_PAGES, and then pandoc is required.
install(FILES README.md HACKING.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The console-exercises command's page comes with the command.
set(command_page "")
if(NOT TARGET console-exercises)
    set(command_page PATTERN console-exercises.md EXCLUDE)
endif()
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs
        FILES_MATCHING PATTERN "*.md" PATTERN "*.png" PATTERN "class-ci/*" ${command_page})
get_property(program_folders GLOBAL PROPERTY console_program_folders)
foreach(folder IN LISTS program_folders)
    install(DIRECTORY ${folder}/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/${folder}
            FILES_MATCHING PATTERN "*.cpp" PATTERN "*.hpp")
endforeach()

# Neither Windows nor a browser tab has manual pages.
option(CONSOLE_MAN_PAGES "Require pandoc and make the manual pages" OFF)
if(WIN32 OR EMSCRIPTEN)
    return()
endif()
if(CONSOLE_MAN_PAGES)
    find_program(PANDOC_PROGRAM pandoc REQUIRED)
    find_program(GZIP_PROGRAM gzip REQUIRED)
else()
    find_program(PANDOC_PROGRAM pandoc)
    find_program(GZIP_PROGRAM gzip)
    if(NOT PANDOC_PROGRAM OR NOT GZIP_PROGRAM)
        return()
    endif()
endif()

# console_man_page(NAME PAGE DESCRIPTION [SEE_ALSO TEXT]): <build>/man/NAME.1.gz from the Markdown
# page, compressed as Debian keeps manual pages (gzip -9n: no name, no time stamp inside).
set(man_dir ${PROJECT_BINARY_DIR}/man)
file(MAKE_DIRECTORY ${man_dir})
set(man_pages "")
function(console_man_page name page description)
    cmake_parse_arguments(PARSE_ARGV 3 arg "" "SEE_ALSO" "")
    set(output ${man_dir}/${name}.1)
    add_custom_command(OUTPUT ${output}.gz
        COMMAND ${PANDOC_PROGRAM} --from=gfm --to=man --standalone
                --lua-filter=${PROJECT_SOURCE_DIR}/cmake/man-page.lua
                --metadata=title:${name} --metadata=section:1
                "--metadata=footer:${PROJECT_NAME} ${PROJECT_VERSION}"
                "--metadata=header:Console exercises"
                "--metadata=description:${description}"
                "--metadata=see-also:${arg_SEE_ALSO}"
                --output=${output} ${page}
        COMMAND ${GZIP_PROGRAM} -9nf ${output}
        DEPENDS ${page} ${PROJECT_SOURCE_DIR}/cmake/man-page.lua
        COMMENT "Manual page ${name}(1)"
        VERBATIM)
    set(man_pages ${man_pages} ${output}.gz PARENT_SCOPE)
endfunction()

set(doc_folder "share/doc/${PROJECT_NAME}/ under the prefix it was installed to (/usr/share/doc/${PROJECT_NAME}/ from the Debian package)")
# The command's own page, and a reference to it from the others, come with the command.
set(see_command "")
if(TARGET console-exercises)
    set(see_command "console-exercises(1). ")
    console_man_page(console-exercises ${PROJECT_SOURCE_DIR}/docs/console-exercises.md
        "check a program of one's own against an exercise's dialogues"
        SEE_ALSO "The program pages and the README are in ${doc_folder}.")
endif()
foreach(name IN LISTS CONSOLE_PROGRAMS)
    get_property(group GLOBAL PROPERTY console_program_group_${name})
    get_property(description GLOBAL PROPERTY console_program_description_${name})
    console_man_page(${name} ${PROJECT_SOURCE_DIR}/docs/programs/${name}.md "${description}"
        SEE_ALSO "${see_command}The program's page, with its source beside it (${group}/${name}/main.cpp), is in ${doc_folder}.")
endforeach()
add_custom_target(man-pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
