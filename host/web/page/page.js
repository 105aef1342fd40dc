// The page's script: its modules bring one another in, in the order of their imports, and this
// one opens the program with the page's imports.
import { OpenProgram, page_imports } from "./page_program.js";

OpenProgram(page_imports);
