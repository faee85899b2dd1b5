// DejaVu Sans and DejaVu Sans Bold, built into the program so that it
// never looks for a font file at run time. The build passes the paths of
// the font files as FONT_REGULAR and FONT_BOLD.

    .section .rodata.plonkaro_fonts, "a"

    .balign 16
    .globl plonkaro_font_regular_begin
    .globl plonkaro_font_regular_end
    .hidden plonkaro_font_regular_begin
    .hidden plonkaro_font_regular_end
plonkaro_font_regular_begin:
    .incbin FONT_REGULAR
plonkaro_font_regular_end:

    .balign 16
    .globl plonkaro_font_bold_begin
    .globl plonkaro_font_bold_end
    .hidden plonkaro_font_bold_begin
    .hidden plonkaro_font_bold_end
plonkaro_font_bold_begin:
    .incbin FONT_BOLD
plonkaro_font_bold_end:

    .section .note.GNU-stack, "", %progbits
