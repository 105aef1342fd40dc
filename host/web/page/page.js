// The page's script: its modules bring one another in, in the order of their imports, and this
// one opens the program with the page's imports.
import "./page_link.js";
import { OpenProgram, page_imports } from "./page_program.js";

// ?embed: the player alone (card, picture and controls), as in another site's frame.
if (new URLSearchParams(location.search).has("embed")) document.documentElement.classList.add("embed");

// Apple's browsers: the intro's sound is playback, heard with the ringer switched off.
if (navigator.audioSession) navigator.audioSession.type = "playback";

OpenProgram(page_imports);
