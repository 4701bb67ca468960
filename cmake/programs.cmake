# The thirty programs, in the order the README, the web page and `console-exercises list` show
# them: each program's folder (<group>/<name>/main.cpp), its group, and what it does in one line.
# Everything that lists the programs takes them from here; a test holds the README's table to it.
set(CONSOLE_GROUPS records arrays text arithmetic)

function(console_program name group description)
    set_property(GLOBAL APPEND PROPERTY console_programs ${name})
    set_property(GLOBAL PROPERTY console_program_group_${name} ${group})
    set_property(GLOBAL PROPERTY console_program_description_${name} "${description}")
endfunction()

console_program(quiz-grader records "grades a ten-question test for three students against a built-in key")
console_program(student-records records "reads three students' names, grades and birth dates; writes the average grade")
console_program(grade-card records "reads a student's identity and two grades; writes a card with the weighted grade")
console_program(union-overlay records "shows two integer members of a union sharing one storage")
console_program(byte-bits records "writes a byte in hexadecimal and as its eight bits, through a union")

console_program(array-min-max arrays "the largest and smallest of ten built-in integers; waits for Enter")
console_program(min-max-report arrays "the largest and smallest of ten built-in integers, labelled")
console_program(min-max-lines arrays "the same, one labelled line each")
console_program(array-largest arrays "the largest element of a global array, found by a function")
console_program(most-frequent-value arrays "a table of twenty integers, their largest, and the most frequent value; waits for a key")
console_program(most-repeated-value arrays "the same on other data, worded as a count of repeats")
console_program(descending-sort arrays "sorts ten integers into descending order, printing each as it is settled")
console_program(five-number-sum arrays "adds five typed integers")
console_program(random-largest arrays "ten random numbers below 100 and their largest; waits for a key")

console_program(letter-counter text "counts a letter in a typed sentence, cycle after cycle, until the letter 0")
console_program(text-length text "writes a typed text back with its length")
console_program(character-counter text "counts the characters and blanks of a short sentence; waits for Enter")
console_program(textgauge text "string routines of its own over two built-in Turkish sentences")
console_program(name-repeater text "writes a typed name 99 times")
console_program(uppercase-converter text "turns the letters a to z of a typed text into capitals")
console_program(word-initials text "writes the first letter of each word of a typed text; waits for a key")

console_program(two-operand-calculator arithmetic "applies `*`, `/`, `-` or `+` to two integers")
console_program(digit-counter arithmetic "counts the decimal digits of an integer")
console_program(odd-even-sums arithmetic "adds typed numbers into an even and an odd sum")
console_program(power-loop arithmetic "a power by repeated multiplication in a loop")
console_program(power-function arithmetic "a power by a recursive function")
console_program(square-by-pointer arithmetic "squares a number by value and through its address")
console_program(sum-until-zero arithmetic "a running sum of typed numbers, until 0")
console_program(endless-sum arithmetic "a running sum of typed numbers, until stopped from outside")
console_program(quadratic-root arithmetic "a positive root of a quadratic equation, in integer arithmetic")

get_property(CONSOLE_PROGRAMS GLOBAL PROPERTY console_programs)

# The list as files for what reads it outside CMake: <build>/programs.tsv (a tab between name,
# group and description) and <build>/programs-table.md, the README's table as it must stand.
set(rows "")
set(table "| program | group | what it does |\n|---|---|---|\n")
foreach(name IN LISTS CONSOLE_PROGRAMS)
    get_property(group GLOBAL PROPERTY console_program_group_${name})
    get_property(description GLOBAL PROPERTY console_program_description_${name})
    string(APPEND rows "${name}\t${group}\t${description}\n")
    string(APPEND table "| [${name}](docs/programs/${name}.md) | ${group} | ${description} |\n")
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/programs.tsv "${rows}")
file(WRITE ${CMAKE_BINARY_DIR}/programs-table.md "${table}")
