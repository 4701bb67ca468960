// The dialogue table of the arithmetic programs.
#include <string>
#include <vector>

#include "dialogues.hpp"

namespace {

using support::dialogue;

// The rows of `program` for a table of cases: each case's name, what it types and what the
// program then writes.
template <typename Case, typename Typed, typename Written>
std::vector<dialogue> rows_of(const std::string& program, const std::vector<Case>& cases, Typed typed,
                              Written written)
{
    std::vector<dialogue> rows;
    rows.reserve(cases.size());
    for (const Case& c : cases) {
        // The last three fields keep their defaults, status 0, empty standard error and empty
        // group, so a case table can describe only runs that end normally.
        rows.push_back({c.name, program, typed(c), written(c)});
    }
    return rows;
}

// The calculator's prompts, which every run writes once both operands are read.
const std::string calculator_prompts = "\nEnter a algebraic operation:a:\nb:";

// For runs that reach a result. The line break belongs to the result: a run with an unknown
// operator expects calculator_prompts alone.
dialogue calculation(const std::string& name, const std::string& input, const std::string& result)
{
    return {name, "two-operand-calculator", input, calculator_prompts + "\n" + result};
}

// The first row spells out its whole output, so it checks the prompts independently of
// calculator_prompts. Results are 32-bit: 65536*65536 is 2^32, which leaves 0, and -2147483648/-1
// would be 2147483648, one above the largest int, which wraps back to -2147483648.
const std::vector<dialogue> calculator = {
    {"complete_run", "two-operand-calculator", "*\n6\n7\n", "\nEnter a algebraic operation:a:\nb:\n6*7=42"},
    calculation("quotient_truncated", "/\n7\n2\n", "7/2=3"),
    calculation("negative_dividend_truncated_toward_zero", "/\n-7\n2\n", "-7/2=-3"),
    calculation("negative_divisor_truncated_toward_zero", "/\n7\n-2\n", "7/-2=-3"),
    calculation("negative_difference", "-\n3\n5\n", "3-5=-2"),
    calculation("sum_wraps", "+\n2147483647\n1\n", "2147483647+1=-2147483648"),
    calculation("product_wraps", "*\n65536\n65536\n", "65536*65536=0"),
    calculation("difference_wraps", "-\n-2147483648\n1\n", "-2147483648-1=2147483647"),
    calculation("quotient_out_of_range_wraps", "/\n-2147483648\n-1\n", "-2147483648/-1=-2147483648"),
    // Only the first character is the operator; the next one is already the operand's sign.
    calculation("sign_right_after_operator", "+-5\n3\n", "-5+3=-2"),
    // A line break before the operator is the operator: no result, but both operands are read.
    {"line_break_as_operator", "two-operand-calculator", "\n6\n7\n", calculator_prompts},
    {"unknown_operator", "two-operand-calculator", "x\n6\n7\n", calculator_prompts},
    {"unknown_operator_still_reads_both_operands", "two-operand-calculator", "%\n6\n", calculator_prompts, 1,
     "two-operand-calculator: unexpected end of input\n"},
    // The page states the division by zero as the exercise's own rule: it decides.
    {"division_by_zero", "two-operand-calculator", "/\n5\n0\n", calculator_prompts, 1,
     "two-operand-calculator: division by zero\n", "exercise"},
    {"operand_not_a_number", "two-operand-calculator", "*\nsix\n7\n", "\nEnter a algebraic operation:a:", 1,
     "two-operand-calculator: not a number: \"six\"\n"},
};

// The input is text, not an int, because rows such as 007, +42 and 12abc test how the number is
// typed. The count is that of the value read, without sign or leading zeros: 007 expects 1.
struct count_case {
    std::string name;
    std::string input;
    int count;
};

std::vector<dialogue> digit_counts(const std::vector<count_case>& cases)
{
    return rows_of(
        "digit-counter", cases, [](const count_case& c) { return c.input + "\n"; },
        [](const count_case& c) { return "Enter a number : Basamak Sayisi : " + std::to_string(c.count); });
}

// Zero expects 0 digits, not 1. The smallest integer has no positive counterpart in 32 bits, so it
// covers a case that negating the number first could not handle.
const std::vector<dialogue> digit_counter = digit_counts({
    {"zero_has_no_digits", "0", 0},
    {"one_digit", "7", 1},
    {"negative_one_digit", "-7", 1},
    {"ten", "10", 2},
    {"negative_three_digits", "-123", 3},
    {"largest_five_digits", "99999", 5},
    {"smallest_six_digits", "100000", 6},
    {"largest_integer", "2147483647", 10},
    {"smallest_integer", "-2147483648", 10},
    {"leading_zeros", "007", 1},
    {"plus_sign", "+42", 2},
    // The read stops at the first letter, as the page says.
    {"digits_then_letters", "12abc", 2},
});

// Takes the totals already wrapped to 32 bits. Each line brings its own line break in front,
// because the last prompt leaves its line open, and nothing follows the second total.
std::string sums(int evensum, int oddsum)
{
    return "\ncift sayilarin toplami:" + std::to_string(evensum) +
           "\ntek sayilarin toplami:" + std::to_string(oddsum);
}

const std::string how_many = "How many numbers are there?";

// Counts prompts, not numbers read: the prompt comes before its read, so a read that meets the end
// of input has already written one. With 3 announced and only 1 and 2 typed, three prompts are
// expected. A count of 0 or less gives an empty string.
std::string prompts(const std::string& prompt, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += prompt;
    }
    return text;
}

// In the first row the odd total is 1+3-5 = -1. In sums_wrap 2147483646+2 passes the largest int
// by one and becomes -2147483648, while 2147483647 twice is 4294967294, which is -2 in 32 bits.
const std::vector<dialogue> odd_even_sums = {
    {"mixed_with_negative_odd", "odd-even-sums", "4\n1\n2\n3\n-5\n",
     how_many + prompts("Enter a number", 4) + sums(2, -1)},
    {"count_zero_reads_nothing", "odd-even-sums", "0\n", how_many + sums(0, 0)},
    {"negative_count_reads_nothing", "odd-even-sums", "-3\n5\n", how_many + sums(0, 0)},
    {"zero_is_even_and_no_even_sum", "odd-even-sums", "3\n0\n-3\n7\n",
     how_many + prompts("Enter a number", 3) + sums(0, 4)},
    {"sums_wrap", "odd-even-sums", "4\n2147483646\n2\n2147483647\n2147483647\n",
     how_many + prompts("Enter a number", 4) + sums(-2147483648, -2)},
    {"input_ends_before_last_number", "odd-even-sums", "3\n1\n2\n", how_many + prompts("Enter a number", 3),
     1, "odd-even-sums: unexpected end of input\n"},
    // A huge count ends with the input, not after millions of prompts.
    {"input_ends_long_before_huge_count", "odd-even-sums", "2147483647\n1\n",
     how_many + prompts("Enter a number", 2), 1, "odd-even-sums: unexpected end of input\n"},
};

// Serves both power programs: taban is raised to us, and power is the result after wrapping to 32
// bits, so 2 to the 31 is -2147483648. An exponent below 1 belongs only in the loop program's own
// list, since power-function refuses it.
struct power_case {
    std::string name;
    int taban;
    int us;
    int power;
};

// The two power programs compute the same powers where both are defined.
const std::vector<power_case> shared_powers = {
    {"ten_bits", 2, 10, 1024},
    {"three_to_four", 3, 4, 81},
    {"exponent_one", 5, 1, 5},
    {"negative_base_odd_exponent", -2, 3, -8},
    {"minus_one_odd_exponent", -1, 7, -1},
    {"zero_base", 0, 5, 0},
    {"wraps_to_smallest", 2, 31, -2147483648},
    {"wraps_to_zero", 2, 32, 0},
};

// Handed to rows_of by name, so it must remain a single function: with an overload beside it the
// compiler could not deduce the Typed parameter.
std::string typed(const power_case& c)
{
    return std::to_string(c.taban) + "\n" + std::to_string(c.us) + "\n";
}

std::vector<dialogue> loop_powers(const std::vector<power_case>& cases)
{
    return rows_of("power-loop", cases, typed, [](const power_case& c) {
        return "Enter first number : \nEnter second number : pow(x,y) = " + std::to_string(c.power);
    });
}

const std::string function_prompts = "Enter first number : Enter second number :";

std::vector<dialogue> function_powers(const std::vector<power_case>& cases)
{
    return rows_of("power-function", cases, typed, [](const power_case& c) {
        return function_prompts + "Pow(x,y) = " + std::to_string(c.power);
    });
}

// T is deduced from the first argument alone, which lets the second be a plain braced list. The
// first vector is taken by value and extended as a copy, so shared_powers stays unchanged and can
// start both programs' lists.
template <typename T>
std::vector<T> joined(std::vector<T> first, const std::vector<T>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Exponents below 1 expect 1, so 7 to the -3 is neither a fraction nor 0. This table copies
// shared_powers during initialization and must stay below it: namespace-scope objects in one file
// are built in order of definition.
const std::vector<dialogue> power_loop =
    loop_powers(joined(shared_powers, {
                                          {"exponent_zero", 3, 0, 1},
                                          {"zero_to_zero", 0, 0, 1},
                                          {"negative_exponent", 7, -3, 1},
                                          {"smallest_exponent", 2, -2147483648, 1},
                                      }));

// Odd and even exponents on the way down, up to the deepest one the recursion takes; beyond it,
// and below 1, the exponent is refused, as the page says: those rows decide.
const std::vector<dialogue> power_function =
    joined(function_powers(joined(shared_powers,
                                  {
                                      {"odd_exponent_negative_base", -3, 1235, 1053118245},
                                      {"even_exponent", 7, 1000, 432069569},
                                      {"just_below_deepest", 3, 9999, -463710613},
                                      {"deepest_exponent", 3, 10000, -1391131839},
                                      {"deepest_exponent_base_minus_one", -1, 10000, 1},
                                  })),
           {
               {"exponent_zero", "power-function", "3\n0\n", function_prompts, 1,
                "power-function: the exponent must be 1 or more\n", "exercise"},
               {"negative_exponent", "power-function", "7\n-3\n", function_prompts, 1,
                "power-function: the exponent must be 1 or more\n", "exercise"},
               {"smallest_exponent", "power-function", "2\n-2147483648\n", function_prompts, 1,
                "power-function: the exponent must be 1 or more\n", "exercise"},
               {"just_beyond_deepest", "power-function", "3\n10001\n", function_prompts, 1,
                "power-function: the exponent must be 10000 or less\n", "exercise"},
               {"largest_exponent", "power-function", "1\n2147483647\n", function_prompts, 1,
                "power-function: the exponent must be 10000 or less\n", "exercise"},
           });

const std::vector<dialogue> square_by_pointer = {
    {"both_squares", "square-by-pointer", "", "25\n25\n"},
};

// Lines that hold no number: each is dropped whole from where the read stopped, adds nothing,
// and is reported; the prompt comes again.
const std::string bad_lines = "x\n5 y 7\n99999999999 2\n3\n";
// The messages that bad_lines causes, in input order. After x is dropped, 5 is read and y takes
// the 7 with it; 99999999999 takes the 2 with it; then 3 is read. Only 5 and 3 are added, so the
// sums shown are 5 and 8.
std::string bad_line_errors(const std::string& program)
{
    return program + ": not a number: \"x\"\n" + program + ": not a number: \"y\"\n" + program +
           ": number out of range: \"99999999999\"\n";
}

// Zero ends the run, but the sum is still printed for it, so the first row ends with 6 twice and
// the 7 is never read. Where two prompts stand side by side, a bad line was dropped between them.
const std::vector<dialogue> sum_until_zero = {
    {"ends_after_zero", "sum-until-zero", "5\n3\n-2\n0\n7\n",
     "Enter a number:5\nEnter a number:8\nEnter a number:6\nEnter a number:6\n"},
    {"first_number_zero", "sum-until-zero", "0\n", "Enter a number:0\n"},
    {"sum_wraps", "sum-until-zero", "2147483647\n1\n0\n",
     "Enter a number:2147483647\nEnter a number:-2147483648\nEnter a number:-2147483648\n"},
    {"bad_lines_ask_again", "sum-until-zero", bad_lines + "0\n",
     "Enter a number:Enter a number:5\nEnter a number:Enter a number:Enter a number:8\nEnter a number:8\n", 0,
     bad_line_errors("sum-until-zero")},
    // The page states the quiet end at the end of input as the program's own.
    {"input_ends_quietly", "sum-until-zero", "5\n3\n",
     "Enter a number:5\nEnter a number:8\nEnter a number:", 0, "", "exercise"},
    {"input_ends_inside_bad_line", "sum-until-zero", "5\nx",
     "Enter a number:5\nEnter a number:Enter a number:", 0, "sum-until-zero: not a number: \"x\"\n"},
};

// No number stops this program, so each row expects a last prompt left open at the end of input,
// and status 0. In the first row the sum stays 6 at the zero and reaches 10 with the 4.
const std::vector<dialogue> endless_sum = {
    {"goes_on_after_zero", "endless-sum", "5\n3\n-2\n0\n4\n",
     "Enter a number:Sum:5\nEnter a number:Sum:8\nEnter a number:Sum:6\nEnter a number:Sum:6\n"
     "Enter a number:Sum:10\nEnter a number:"},
    {"sum_wraps", "endless-sum", "2147483647\n1\n",
     "Enter a number:Sum:2147483647\nEnter a number:Sum:-2147483648\nEnter a number:"},
    {"bad_lines_ask_again", "endless-sum", bad_lines,
     "Enter a number:Enter a number:Sum:5\nEnter a number:Enter a number:Enter a number:Sum:8\nEnter a "
     "number:",
     0, bad_line_errors("endless-sum")},
    {"no_input", "endless-sum", "", "Enter a number:"},
    {"input_ends_inside_bad_line", "endless-sum", "5\n-",
     "Enter a number:Sum:5\nEnter a number:Enter a number:", 0, "endless-sum: not a number: \"-\"\n"},
};

// The three coefficients are kept as typed, in one string, because they may stand on one line or
// on three. The root is the whole number printed, after truncation.
struct root_case {
    std::string name;
    std::string coefficients;
    int root;
};

const std::string equation_prompt = "Please enter three numbers for equation : \n";

std::vector<dialogue> roots(const std::vector<root_case>& cases)
{
    return rows_of(
        "quadratic-root", cases, [](const root_case& c) { return c.coefficients + "\n"; },
        [](const root_case& c) {
            return equation_prompt + "a.x^2 + b.x + c denkleminin koku : " + std::to_string(c.root);
        });
}

// The page gives each of these errors as the exercise's own: they decide.
dialogue no_root(const std::string& name, const std::string& coefficients, const std::string& error)
{
    // The output stops at the prompt, as no root line comes before an error. The program's name is
    // added here, so callers pass only the message itself.
    return {name,
            "quadratic-root",
            coefficients + "\n",
            equation_prompt,
            1,
            "quadratic-root: " + error + "\n",
            "exercise"};
}

// The plus root is preferred; the minus root is expected when the plus root truncates to 0. For 1
// -5 6 the discriminant is 25-24 = 1 and (5+1)/2 = 3. For -1 3 -1 it is 5, the plus root truncates
// to 0, and the minus root, about 2.6, gives 2. 46340 squared still fits an int, while 46341
// squared is 2147488281 and wraps negative.
const std::vector<dialogue> quadratic_root =
    joined(roots({
               {"plus_root_larger", "1 -5 6", 3},
               {"even_discriminant", "2 -8 6", 3},
               {"minus_root_truncated_to_zero", "3 -10 3", 3},
               {"minus_root_negative", "1 2 -3", 1},
               {"double_root", "1 -2 1", 1},
               {"square_root_truncated", "1 -3 1", 2},
               {"no_linear_term", "1 0 -4", 2},
               {"negative_a_takes_smaller_root", "-1 4 -3", 1},
               {"plus_root_zero_takes_minus_root", "-1 3 -1", 2},
               {"coefficients_on_separate_lines", "1\n-5\n6", 3},
               {"largest_square_discriminant", "1 -46340 0", 46340},
           }),
           {
               no_root("both_roots_negative", "1 5 6", "no positive root"),
               no_root("double_root_zero", "1 0 0", "no positive root"),
               no_root("double_root_truncated_to_zero", "4 -4 1", "no positive root"),
               // b*b wraps to 0 and -b stays negative.
               no_root("roots_wrap_negative", "1 -2147483648 0", "no positive root"),
               no_root("negative_discriminant", "1 2 3", "no real root"),
               no_root("discriminant_wraps_negative", "1 46341 0", "no real root"),
               no_root("a_zero", "0 2 -4", "division by zero: 2*a is 0"),
               no_root("double_of_a_wraps_to_zero", "-2147483648 0 1", "division by zero: 2*a is 0"),
           });

}  // namespace

namespace support {

// Copies tables that are built during static initialization, so it must not be called from another
// file's namespace-scope initializer, where they may not exist yet.
std::vector<dialogue> arithmetic_dialogues()
{
    std::vector<dialogue> all;
    // A table takes part only if it is appended here, and the order of these lines is the order
    // callers see.
    all.insert(all.end(), calculator.begin(), calculator.end());
    all.insert(all.end(), digit_counter.begin(), digit_counter.end());
    all.insert(all.end(), odd_even_sums.begin(), odd_even_sums.end());
    all.insert(all.end(), power_loop.begin(), power_loop.end());
    all.insert(all.end(), power_function.begin(), power_function.end());
    all.insert(all.end(), square_by_pointer.begin(), square_by_pointer.end());
    all.insert(all.end(), sum_until_zero.begin(), sum_until_zero.end());
    all.insert(all.end(), endless_sum.begin(), endless_sum.end());
    all.insert(all.end(), quadratic_root.begin(), quadratic_root.end());
    return all;
}

}  // namespace support
