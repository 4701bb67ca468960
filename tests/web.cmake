# The rows in a browser, against the page of the web build in CONSOLE_WEB_BUILD (the `browser`
# preset): the rows of the data file that console-exercises checks with, each with the screen a
# person sees before every line and key and at the end, are typed into the page's terminal and
# its screens compared, and the page's own cases run, in a
# headless Chromium (test `browser`) and a headless Firefox ESR (test `browser-firefox`, through
# WebDriver BiDi), which puppeteer-core (from npm, at the version web/test/package-lock.json pins)
# drives; axe-core, pinned there too, judges the page's accessibility in both. A learner's C
# solutions are compiled in the page and their rows' verdicts compared with the command's.
find_program(NODE node REQUIRED)
find_program(NPM npm REQUIRED)
find_program(CHROMIUM NAMES chromium chromium-browser REQUIRED)
find_program(FIREFOX NAMES firefox-esr firefox REQUIRED)

# The one file the rows are read from (browser_test.js's loadRows).
set(rows_file ${CMAKE_BINARY_DIR}/${CMAKE_INSTALL_DATADIR}/console-exercises/console-exercises.json)

set(npm_source ${PROJECT_SOURCE_DIR}/web/test)
set(npm_dir ${CMAKE_CURRENT_BINARY_DIR}/npm)
set(puppeteer ${npm_dir}/node_modules/puppeteer-core/package.json)
add_custom_command(OUTPUT ${puppeteer}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${npm_dir}
    COMMAND ${CMAKE_COMMAND} -E copy ${npm_source}/package.json ${npm_source}/package-lock.json ${npm_dir}
    COMMAND ${NPM} ci --no-audit --no-fund --ignore-scripts
    COMMAND ${CMAKE_COMMAND} -E touch ${puppeteer}
    WORKING_DIRECTORY ${npm_dir}
    DEPENDS ${npm_source}/package.json ${npm_source}/package-lock.json
    COMMENT "Installing puppeteer-core and axe-core from npm"
    VERBATIM)
add_custom_target(browser-test ALL DEPENDS ${puppeteer})
add_dependencies(browser-test console-exercises-data console-exercises)
# The command's Turkish messages, which the check in the page is compared with in Turkish too.
if(TARGET console-exercises-messages)
    add_dependencies(browser-test console-exercises-messages)
endif()

set(browser_test ${NODE} ${npm_source}/browser_test.js
    --site ${CONSOLE_WEB_BUILD}/site
    --source ${PROJECT_SOURCE_DIR}
    --rows ${rows_file}
    --modules ${npm_dir}/node_modules
    --command $<TARGET_FILE:console-exercises>)
add_test(NAME browser
    COMMAND ${browser_test} --chromium ${CHROMIUM} --screenshot ${CMAKE_CURRENT_BINARY_DIR}/web-page.png)
add_test(NAME browser-firefox COMMAND ${browser_test} --firefox ${FIREFOX})
